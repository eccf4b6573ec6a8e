#pragma once

// Keeps the browser engine from reporting, at every first preview, that it
// found no GPU backend: the preview renders in software on purpose, so the
// report (about 25 lines on stderr) would only alarm a seller who started the
// program from a terminal. Only those messages go: the engine's set-up
// summary (category qt.webenginecontext, info; QT_LOGGING_RULES can bring it
// back) and its warning "No suitable graphics backend found". Everything
// else, the program's own lines among it, still reaches stderr. Idempotent.
void QuietRenderingDiagnostics();
