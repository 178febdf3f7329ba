// E-mail address test.
#include "util/string_util.h"

#include <wx/regex.h>

bool StringUtil::CheckEmail(const wxString& text) {
    wxRegEx pattern("^[^@]+@.+\\.[^.]+$", wxRE_EXTENDED);
    return pattern.IsValid() && pattern.Matches(text);
}
