// Nesting of property-list files, measured by one pass over the bytes (XML) or one
// walk of the object table level by level (binary).
#include "plist_nesting.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace hv_sim {

namespace {

constexpr std::string_view::size_type kNone = std::string_view::npos;

bool IsNameEnd(char c) {
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The end of the tag whose '<' is at `begin`: the index of its '>', outside quoted values.
size_t TagEnd(std::string_view text, size_t begin) {
    char quote = 0;
    for (size_t i = begin + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return kNone;
}

// The end of a declaration such as <!DOCTYPE ...>, whose internal subset in brackets
// may hold '>' of its own.
size_t DeclarationEnd(std::string_view text, size_t begin) {
    char quote = 0;
    int brackets = 0;
    for (size_t i = begin + 2; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return i;
        }
    }
    return kNone;
}

bool XmlWithin(std::string_view text, unsigned max_levels) {
    // The names of the open elements, never more than max_levels of them.
    std::vector<std::string_view> open;
    size_t at = 0;
    while ((at = text.find('<', at)) != kNone) {
        const std::string_view rest = text.substr(at);
        size_t end = kNone;
        if (rest.starts_with("<!--")) {
            end = text.find("-->", at + 4);
            if (end == kNone) return false;
            at = end + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            end = text.find("]]>", at + 9);
            if (end == kNone) return false;
            at = end + 3;
            continue;
        }
        if (rest.starts_with("<?")) {
            end = text.find("?>", at + 2);
            if (end == kNone) return false;
            at = end + 2;
            continue;
        }
        if (rest.starts_with("<!")) {
            end = DeclarationEnd(text, at);
            if (end == kNone) return false;
            at = end + 1;
            continue;
        }
        const bool closing = rest.starts_with("</");
        const size_t name_begin = at + (closing ? 2 : 1);
        size_t name_end = name_begin;
        while (name_end < text.size() && !IsNameEnd(text[name_end])) ++name_end;
        end = TagEnd(text, at);
        if (end == kNone) return false;
        const std::string_view name = text.substr(name_begin, name_end - name_begin);
        if (closing) {
            if (open.empty() || open.back() != name) return false;
            open.pop_back();
        } else if (text[end - 1] != '/') {
            if (open.size() == max_levels) return false;
            open.push_back(name);
        }
        at = end + 1;
    }
    return true;
}

// A big-endian unsigned number of `size` bytes (1 to 8).
uint64_t BigEndian(const unsigned char* bytes, unsigned size) {
    uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

bool BinaryWithin(std::string_view data, unsigned max_levels) {
    // The trailer: 6 unused bytes, offset size, reference size, then the object count,
    // the root object and the offset of the offset table, 8 bytes each.
    constexpr size_t kHeader = 8, kTrailer = 32;
    if (data.size() < kHeader + kTrailer) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const size_t objects_end = data.size() - kTrailer;
    const unsigned char* trailer = bytes + objects_end;
    const unsigned offset_size = trailer[6];
    const unsigned ref_size = trailer[7];
    const uint64_t count = BigEndian(trailer + 8, 8);
    const uint64_t root = BigEndian(trailer + 16, 8);
    const uint64_t table = BigEndian(trailer + 24, 8);
    if (offset_size < 1 || offset_size > 8 || ref_size < 1 || ref_size > 8) return false;
    if (table < kHeader || table > objects_end) return false;
    if (count == 0 || count > (objects_end - table) / offset_size || root >= count) return false;

    // The objects of one level, each once: shared objects are walked once per level, and
    // a cycle keeps the walk going until it is too deep.
    std::vector<unsigned> listed(count, 0);
    std::vector<uint64_t> level{root}, next;
    for (unsigned depth = 1; !level.empty(); ++depth) {
        if (depth > max_levels) return false;
        next.clear();
        for (uint64_t object : level) {
            const uint64_t offset = BigEndian(bytes + table + object * offset_size, offset_size);
            if (offset < kHeader || offset >= objects_end) return false;
            const unsigned marker = bytes[offset];
            const unsigned kind = marker >> 4;
            // Arrays, sets and dictionaries refer to other objects; nothing else does.
            if (kind != 0xA && kind != 0xC && kind != 0xD) continue;
            uint64_t items = marker & 0xF;
            uint64_t at = offset + 1;
            if (items == 0xF) {  // the count follows as an integer object
                if (at >= objects_end || bytes[at] >> 4 != 0x1) return false;
                const unsigned size = 1u << (bytes[at] & 0xF);
                if (size > 8 || objects_end - at - 1 < size) return false;
                items = BigEndian(bytes + at + 1, size);
                at += 1 + size;
            }
            if (items > (objects_end - at) / ref_size) return false;
            const uint64_t refs = kind == 0xD ? 2 * items : items;  // keys, then values
            if (refs > (objects_end - at) / ref_size) return false;
            for (uint64_t i = 0; i < refs; ++i) {
                const uint64_t ref = BigEndian(bytes + at + i * ref_size, ref_size);
                if (ref >= count) return false;
                if (listed[ref] != depth) {
                    listed[ref] = depth;
                    next.push_back(ref);
                }
            }
        }
        level.swap(next);
    }
    return true;
}

}  // namespace

bool PlistNestingWithin(std::string_view data, unsigned max_levels) {
    // libplist takes a file for binary by these eight bytes, for XML otherwise.
    if (data.size() >= 8 && std::memcmp(data.data(), "bplist00", 8) == 0)
        return BinaryWithin(data, max_levels);
    return XmlWithin(data, max_levels);
}

}  // namespace hv_sim
