// Prints the program folder as RkAppPath finds it, for the test that starts this program
// by a bare name through PATH.
#include <cstdio>

#include "util/rk_app_path.h"

int main() {
    std::fputs(RkAppPath::GetExecutionDir().utf8_str(), stdout);
    return 0;
}
