#pragma once

// Whether the browser engine may keep its sandbox in this process: Chromium
// refuses to start with it as the superuser; a normal user keeps it.
bool BrowserSandboxPossible();
