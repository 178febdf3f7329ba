// An e-mail address test; nothing in the program calls it.
#pragma once

#include <wx/string.h>

class StringUtil {
public:
    StringUtil() {}
    virtual ~StringUtil() {}

    /// Whether `text` looks like name@domain.tld ("^[^@]+@.+\.[^.]+$").
    static bool CheckEmail(const wxString& text);
};
