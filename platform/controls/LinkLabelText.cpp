/*
 * Splits a label's text into plain runs and link runs, and collects each link's target in a
 * separate list. ParseLinkText looks for an opening tag, has ReadOpeningTag read its attributes,
 * then looks for the closing tag. Anything that doesn't form a complete link stays in the text as
 * written.
 */
#include "platform/controls/LinkLabelText.h"

#include <optional>

namespace platform {

namespace {

constexpr std::u16string_view kOpen = u"<a";
constexpr std::u16string_view kClose = u"</a>";

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithNoCase(std::u16string_view text, size_t at, std::u16string_view what)
{
    // Needs at <= text.size(), or the unsigned subtraction wraps round; FindNoCase keeps to that.
    if (text.size() - at < what.size())
        return false;
    // Only the text is lowered, so `what` must be given in lower case.
    for (size_t i = 0; i < what.size(); ++i)
        if (Lower(text[at + i]) != what[i])
            return false;
    return true;
}

size_t FindNoCase(std::u16string_view text, size_t from, std::u16string_view what)
{
    for (size_t at = from; at < text.size(); ++at)
        if (StartsWithNoCase(text, at, what))
            return at;
    return std::u16string_view::npos;
}

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

void SkipSpaces(std::u16string_view text, size_t* at)
{
    while (*at < text.size() && IsSpace(text[*at]))
        ++*at;
}

// Reads name="value" (or 'value') at `at`; false when the text there is not an attribute.
bool ReadAttribute(std::u16string_view text, size_t* at, std::u16string* name, std::u16string* value)
{
    // The name is lowered for comparison, while the value keeps its case. On failure `at` may
    // already have moved, which does no harm because ReadOpeningTag then gives up the whole tag.
    name->clear();
    while (*at < text.size() && !IsSpace(text[*at]) && text[*at] != u'=' && text[*at] != u'>')
        name->push_back(Lower(text[(*at)++]));
    SkipSpaces(text, at);
    if (name->empty() || *at >= text.size() || text[*at] != u'=')
        return false;
    ++*at;
    SkipSpaces(text, at);
    if (*at >= text.size() || (text[*at] != u'"' && text[*at] != u'\''))
        return false;
    const char16_t quote = text[(*at)++];
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    const size_t end = text.find(quote, *at);
    if (end == std::u16string_view::npos)
        return false;
    value->assign(text.substr(*at, end - *at));
    *at = end + 1;
    return true;
}

// The tag starting at `at` ("<a ...>"): its target, and where its label starts.
std::optional<LinkTarget> ReadOpeningTag(std::u16string_view text, size_t at, size_t* labelStart)
{
    size_t pos = at + kOpen.size();
    // Requires the tag name to end here, so a longer name that merely begins with "a" is not taken
    // for a link.
    if (pos >= text.size() || (text[pos] != u'>' && !IsSpace(text[pos])))
        return std::nullopt;
    LinkTarget target;
    for (;;) {
        SkipSpaces(text, &pos);
        if (pos >= text.size())
            return std::nullopt;
        if (text[pos] == u'>')
            break;
        std::u16string name, value;
        if (!ReadAttribute(text, &pos, &name, &value))
            return std::nullopt;
        // Other attributes are read and ignored; if a name is repeated, the last value wins.
        if (name == u"href")
            target.url = value;
        else if (name == u"id")
            target.id = value;
    }
    *labelStart = pos + 1;
    return target;
}

void AddPlain(LinkText* out, std::u16string_view text)
{
    if (text.empty())
        return;
    if (!out->runs.empty() && out->runs.back().link < 0)
        out->runs.back().text.append(text);
    else
        out->runs.push_back({std::u16string(text), -1});
}

}  // namespace

LinkText ParseLinkText(std::u16string_view text)
{
    LinkText out;
    size_t done = 0;
    size_t search = 0;
    for (;;) {
        const size_t open = FindNoCase(text, search, kOpen);
        if (open == std::u16string_view::npos)
            break;
        size_t labelStart = 0;
        const std::optional<LinkTarget> target = ReadOpeningTag(text, open, &labelStart);
        // The first closing tag ends the label, so another opening tag before it is kept as label
        // text.
        const size_t close = target ? FindNoCase(text, labelStart, kClose) : std::u16string_view::npos;
        if (close == std::u16string_view::npos) {
            // Only `search` moves on; `done` stays, so the rejected tag's characters go out with
            // the next plain text.
            search = open + 1;
            continue;
        }
        AddPlain(&out, text.substr(done, open - done));
        // The run takes the size of the list before the link is added, which is the index the link
        // is about to get: 0 for the first. The push to links must therefore come second.
        out.runs.push_back(
            {std::u16string(text.substr(labelStart, close - labelStart)), static_cast<int>(out.links.size())});
        out.links.push_back(*target);
        done = search = close + kClose.size();
    }
    // Adds what follows the last link, or the whole text when no link was found.
    AddPlain(&out, text.substr(done));
    return out;
}

}  // namespace platform
