// The product's identity (version, maker, alias) and the comparison of version
// texts used by the update check.
#pragma once

#include <wx/string.h>

class ProductInfo {
public:
    /// The program's own version, "2.1.14".
    static wxString GetVersion();
    /// The maker's name.
    static wxString GetCorporation();
    /// The product alias: the stored literal with blanks in place of its plus signs.
    static wxString GetProductAlias();
    /// Compares two dotted version texts field by field as numbers ("2.1" equals
    /// "2.1.0"); negative when b is newer than a, zero when equal, positive when a is newer.
    static int CompareVersion(const wxString& a, const wxString& b);
};
