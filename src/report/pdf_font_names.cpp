#include "report/pdf_font_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace talvex {

namespace {

// One object of the cross-reference table in use.
struct ObjectPlace {
    long number = 0;
    size_t offset = 0;
};

bool is_digits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The table at the offset that the last "startxref" gives, with the start of its offsets,
// one section from object 0 on as the toolkit writes it; nothing when the document is laid
// out otherwise.
struct CrossReference {
    size_t tableStart = 0, startxrefValue = 0, startxrefValueAt = 0, startxrefValueLength = 0;
    std::vector<ObjectPlace> objects;
};
std::optional<CrossReference> cross_reference(const std::string& pdf) {
    CrossReference x;
    const size_t keyword = pdf.rfind("startxref");
    if (keyword == std::string::npos)
        return std::nullopt;
    size_t at = keyword + 9;
    while (at < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[at])))
        ++at;
    size_t end = at;
    while (end < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[end])))
        ++end;
    if (end == at || end - at > 15)
        return std::nullopt;
    x.startxrefValueAt = at;
    x.startxrefValueLength = end - at;
    x.startxrefValue = std::stoull(pdf.substr(at, end - at));
    if (x.startxrefValue >= keyword || pdf.compare(x.startxrefValue, 5, "xref\n") != 0)
        return std::nullopt;
    long first = 0, count = 0;
    int consumed = 0;
    if (std::sscanf(pdf.c_str() + x.startxrefValue + 5, "%ld%ld%n", &first, &count, &consumed) !=
            2 ||
        first != 0 || count < 1 || count > 10000000)
        return std::nullopt;
    size_t entry = x.startxrefValue + 5 + static_cast<size_t>(consumed);
    while (entry < pdf.size() && (pdf[entry] == ' ' || pdf[entry] == '\r' || pdf[entry] == '\n'))
        ++entry;
    x.tableStart = entry;
    // Entries of 20 bytes: ten digits of offset, a blank, five of generation, a blank, the
    // kind ("n" in use, "f" free) and an end of line of two bytes.
    if (entry + static_cast<size_t>(count) * 20 > keyword)
        return std::nullopt;
    for (long n = 0; n < count; ++n, entry += 20) {
        const std::string_view e(pdf.data() + entry, 20);
        if (!is_digits(e.substr(0, 10)) || e[10] != ' ' || !is_digits(e.substr(11, 5)) ||
            e[16] != ' ')
            return std::nullopt;
        if (e[17] == 'n')
            x.objects.push_back({n, std::stoull(std::string(e.substr(0, 10)))});
        else if (e[17] != 'f')
            return std::nullopt;
    }
    return x;
}

// The dictionary of an object that starts with one ("N 0 obj\n<< ... >>"), up to its end,
// or up to where a stream begins; empty otherwise.
std::string_view object_dictionary(const std::string& pdf, const ObjectPlace& place) {
    if (place.offset >= pdf.size())
        return {};
    // "N 0 obj": the object's number, its generation and the keyword, a blank apart.
    size_t at = place.offset;
    for (const std::string& word : {std::to_string(place.number), std::string("0")}) {
        if (pdf.compare(at, word.size(), word) != 0 || at + word.size() >= pdf.size() ||
            pdf[at + word.size()] != ' ')
            return {};
        at += word.size() + 1;
    }
    if (pdf.compare(at, 3, "obj") != 0)
        return {};
    at += 3;
    while (at < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[at])))
        ++at;
    if (pdf.compare(at, 2, "<<") != 0)
        return {};
    size_t end = pdf.find("endobj", at);
    const size_t stream = pdf.find("stream", at);
    end = std::min(end, stream);
    if (end == std::string::npos)
        return {};
    return std::string_view(pdf.data() + at, end - at);
}

// The name after `key` ("/BaseFont /Name"), with where it starts in the document.
std::optional<std::pair<size_t, std::string>>
name_after(const std::string& pdf, std::string_view dictionary, std::string_view key) {
    const size_t found = dictionary.find(key);
    if (found == std::string_view::npos)
        return std::nullopt;
    size_t at = found + key.size();
    while (at < dictionary.size() && dictionary[at] == ' ')
        ++at;
    if (at >= dictionary.size() || dictionary[at] != '/')
        return std::nullopt;
    const size_t start = ++at;
    while (at < dictionary.size() && !std::isspace(static_cast<unsigned char>(dictionary[at])) &&
           std::string_view("/<>[]()").find(dictionary[at]) == std::string_view::npos)
        ++at;
    if (at == start)
        return std::nullopt;
    return std::pair{static_cast<size_t>(dictionary.data() - pdf.data()) + start,
                     std::string(dictionary.substr(start, at - start))};
}

// The first object number referred to after `key` ("/FontDescriptor 24 0 R",
// "/DescendantFonts [26 0 R]").
std::optional<long> reference_after(std::string_view dictionary, std::string_view key) {
    const size_t found = dictionary.find(key);
    if (found == std::string_view::npos)
        return std::nullopt;
    size_t at = found + key.size();
    while (at < dictionary.size() && (dictionary[at] == ' ' || dictionary[at] == '['))
        ++at;
    size_t end = at;
    while (end < dictionary.size() && std::isdigit(static_cast<unsigned char>(dictionary[end])))
        ++end;
    if (end == at || end - at > 9)
        return std::nullopt;
    return std::stol(std::string(dictionary.substr(at, end - at)));
}

// "ABCDEF+Name": six capital letters and a plus sign.
bool has_subset_tag(const std::string& name) {
    if (name.size() < 8 || name[6] != '+')
        return false;
    for (int i = 0; i < 6; ++i)
        if (name[static_cast<size_t>(i)] < 'A' || name[static_cast<size_t>(i)] > 'Z')
            return false;
    return true;
}

} // namespace

std::string with_subset_font_names(std::string pdf) {
    const std::optional<CrossReference> x = cross_reference(pdf);
    if (!x)
        return pdf;
    std::map<long, std::string_view> dictionaries;
    for (const ObjectPlace& place : x->objects)
        if (const std::string_view d = object_dictionary(pdf, place); !d.empty())
            dictionaries[place.number] = d;
    const auto dictionary = [&](std::optional<long> number) -> std::string_view {
        const auto found = number ? dictionaries.find(*number) : dictionaries.end();
        return found == dictionaries.end() ? std::string_view() : found->second;
    };
    // The tagged name of a CIDFontType2, from its descriptor.
    const auto tagged_name = [&](std::string_view font) -> std::optional<std::string> {
        const auto name =
            name_after(pdf, dictionary(reference_after(font, "/FontDescriptor")), "/FontName");
        if (!name || !has_subset_tag(name->second))
            return std::nullopt;
        return name->second;
    };

    // Where a tag goes: before a font's name that is its descriptor's without the tag.
    std::map<size_t, std::string> insertions;
    const auto tag = [&](std::string_view font, const std::string& tagged) {
        const auto name = name_after(pdf, font, "/BaseFont");
        if (name && tagged.compare(7, std::string::npos, name->second) == 0)
            insertions[name->first] = tagged.substr(0, 7);
    };
    for (const auto& [number, d] : dictionaries) {
        const auto subtype = name_after(pdf, d, "/Subtype");
        if (!subtype)
            continue;
        if (subtype->second == "CIDFontType2") {
            if (const auto tagged = tagged_name(d))
                tag(d, *tagged);
        } else if (subtype->second == "Type0") {
            if (const auto tagged = tagged_name(dictionary(reference_after(d, "/DescendantFonts"))))
                tag(d, *tagged);
        }
    }
    if (insertions.empty())
        return pdf;

    // The bytes each object moves by: what was inserted before it.
    const auto moved = [&](size_t offset) {
        size_t shift = 0;
        for (const auto& [at, inserted] : insertions)
            if (at < offset)
                shift += inserted.size();
        return shift;
    };
    std::string out;
    out.reserve(pdf.size() + insertions.size() * 7 + 16);
    size_t copied = 0;
    for (const auto& [at, inserted] : insertions) {
        out.append(pdf, copied, at - copied);
        out += inserted;
        copied = at;
    }
    out.append(pdf, copied, std::string::npos);
    // The table itself lies after every insertion.
    const size_t shift = moved(x->tableStart);
    for (const ObjectPlace& place : x->objects) {
        char offset[11];
        std::snprintf(offset, sizeof offset, "%010zu", place.offset + moved(place.offset));
        out.replace(x->tableStart + shift + static_cast<size_t>(place.number) * 20, 10, offset);
    }
    out.replace(x->startxrefValueAt + shift, x->startxrefValueLength,
                std::to_string(x->startxrefValue + shift));
    return out;
}

} // namespace talvex
