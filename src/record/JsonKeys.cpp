// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/JsonKeys.h"

#include <set>
#include <vector>

namespace valdorane {

namespace {

// A string token from its opening quote, escapes decoded as UTF-16 code units;
// `at` ends past its closing quote.
std::u16string readString(const QByteArray& json, qsizetype& at)
{
    std::string utf8;
    std::u16string units;
    const auto flush = [&] {
        units += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
        utf8.clear();
    };
    ++at; // the opening quote
    while (at < json.size() && json[at] != '"') {
        if (json[at] != '\\') {
            utf8 += json[at++];
            continue;
        }
        flush();
        const char escaped = at + 1 < json.size() ? json[at + 1] : '\0';
        at += 2;
        switch (escaped) {
        case 'b':
            units += u'\b';
            break;
        case 'f':
            units += u'\f';
            break;
        case 'n':
            units += u'\n';
            break;
        case 'r':
            units += u'\r';
            break;
        case 't':
            units += u'\t';
            break;
        case 'u':
            units += static_cast<char16_t>(json.mid(at, 4).toUShort(nullptr, 16));
            at += 4;
            break;
        default: // '"', '\\', '/'
            units += static_cast<char16_t>(escaped);
            break;
        }
    }
    flush();
    ++at; // the closing quote
    return units;
}

} // namespace

std::optional<QString> JsonKeys::firstDuplicate(const QByteArray& json)
{
    // Per open container: the keys of an object, or nothing for an array.
    std::vector<std::optional<std::set<std::u16string>>> open;
    bool expectKey = false;
    for (qsizetype at = 0; at < json.size();) {
        const char c = json[at];
        if (c == '{') {
            open.emplace_back(std::set<std::u16string>());
            expectKey = true;
            ++at;
        } else if (c == '[') {
            open.emplace_back(std::nullopt);
            expectKey = false;
            ++at;
        } else if (c == '}' || c == ']') {
            if (!open.empty())
                open.pop_back();
            expectKey = false;
            ++at;
        } else if (c == ',') {
            expectKey = !open.empty() && open.back().has_value();
            ++at;
        } else if (c == '"') {
            const std::u16string text = readString(json, at);
            if (expectKey && !open.empty() && open.back()) {
                if (!open.back()->insert(text).second)
                    return QString::fromStdU16String(text);
                expectKey = false;
            }
        } else {
            ++at;
        }
    }
    return std::nullopt;
}

} // namespace valdorane
