#pragma once

#include "support/card/SparseCardImage.h"
#include "support/ToolRun.h"

#include <filesystem>
#include <string>

namespace passwordtest {

constexpr uint64_t kFourGiB = 4ull << 30;

// A 4 GiB card image registered as a drive and formatted in the recorder's layout by the card
// tool (a format copies the running program onto the card, and a sanitized test program is
// larger than the card's first volume).
class ToolCard {
public:
    ToolCard()
    {
        std::filesystem::remove(m_image.Path());
        m_ok = testsupport::RunTool("ondra-card", "make " + m_image.Path() + " 4G").status == 0;
    }
    bool Ok() const { return m_ok; }
    cardtest::SparseCardImage& Image() { return m_image; }
    const char16_t* Drive() const { return m_image.Drive(); }

private:
    cardtest::SparseCardImage m_image{kFourGiB};
    bool m_ok = false;
};

}  // namespace passwordtest
