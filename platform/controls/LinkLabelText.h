#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One stretch of a link label's text: plain text (link -1) or the label of a link.
struct LinkRun {
    std::u16string text;
    int link = -1;
};

// What an <a> tag named: its id and its target (either may be empty).
struct LinkTarget {
    std::u16string id;
    std::u16string url;
};

struct LinkText {
    std::vector<LinkRun> runs;
    std::vector<LinkTarget> links;
};

// Splits a label's text into plain runs and links written as <a href="url" id="x">label</a>
// (attribute names in any case, values in double or single quotes). A tag that is not closed,
// or not well formed, stays as plain text, so no text is ever lost.
LinkText ParseLinkText(std::u16string_view text);

}  // namespace platform
