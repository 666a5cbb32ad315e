#include "TApplication.h"

#include <cstdio>

// Prints what the application object takes from the command that started
// it: the title of its message boxes, then the path of the executable.
int main()
{
    std::printf("%s\n%s\n", Application->Title().toUtf8().constData(), Application->GetExeName().c_str());
    return 0;
}
