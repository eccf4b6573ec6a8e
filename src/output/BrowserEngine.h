#pragma once

// Settles, before the application object exists, what the browser engine
// needs from the environment: no Chromium sandbox when running as root
// (Chromium refuses to start as root with it); a normal user keeps it.
//
// No shared OpenGL context is asked for: that would load the GL driver at
// every start. The preview renders in software instead (see frmBrowser), which
// needs none and is plenty for one page of text.
void PrepareBrowserEngine();

// Settles, just before the engine starts (at the first preview), whether it
// builds the accessible tree of its pages: only while accessibility is active
// (on Linux Qt turns it on when the AT-SPI bus says a screen reader or another
// assistive tool listens). Without it a page reads as an empty document.
void PrepareBrowserAccessibility();
