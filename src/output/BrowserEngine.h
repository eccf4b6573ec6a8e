#pragma once

// Settles what the browser engine needs before the application object
// exists: shared GL contexts, and no Chromium sandbox when running as root
// (Chromium refuses to start as root with it). A normal user keeps it.
void PrepareBrowserEngine();
