// Product identity and version comparison.
#include "util/product_info.h"

#include <wx/tokenzr.h>

#include "util/product_literals.h"

namespace {

// One numeric field of a version text: its leading decimal digits, leading zeros
// dropped, so that fields of any length compare as numbers without overflow.
wxString NumericField(const wxString& field) {
    wxString trimmed = field;
    trimmed.Trim(false).Trim(true);
    wxString digits;
    for (wxUniChar c : trimmed) {
        if (c < '0' || c > '9') break;
        if (digits.empty() && c == '0') continue;
        digits += c;
    }
    return digits;
}

int CompareFields(const wxString& a, const wxString& b) {
    if (a.length() != b.length()) return a.length() < b.length() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

wxString ProductInfo::GetVersion() {
    return product_literals::kVersion;
}

wxString ProductInfo::GetCorporation() {
    return product_literals::kCorporation;
}

wxString ProductInfo::GetProductAlias() {
    wxString alias = product_literals::kProductAliasLiteral;
    alias.Replace("+", " ");
    return alias;
}

int ProductInfo::CompareVersion(const wxString& a, const wxString& b) {
    const wxArrayString fa = wxStringTokenize(a, ".", wxTOKEN_RET_EMPTY_ALL);
    const wxArrayString fb = wxStringTokenize(b, ".", wxTOKEN_RET_EMPTY_ALL);
    const size_t count = std::max(fa.size(), fb.size());
    for (size_t i = 0; i < count; ++i) {
        // A missing field counts as 0, so "2.1" and "2.1.0" are the same version.
        const wxString x = i < fa.size() ? NumericField(fa[i]) : wxString();
        const wxString y = i < fb.size() ? NumericField(fb[i]) : wxString();
        if (const int order = CompareFields(x, y); order != 0) return order;
    }
    return 0;
}
