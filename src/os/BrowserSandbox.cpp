#include "BrowserSandbox.h"

#include <unistd.h>

bool BrowserSandboxPossible() {
    return ::geteuid() != 0;
}
