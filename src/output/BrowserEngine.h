#pragma once

// Settles, before the application object exists, what the browser engine
// needs from the environment: no Chromium sandbox when running as root
// (Chromium refuses to start as root with it); a normal user keeps it.
//
// No shared OpenGL context is asked for: that would load the GL driver at
// every start. The preview renders in software instead (see frmBrowser), which
// needs none and is plenty for one page of text.
void PrepareBrowserEngine();
