#pragma once

#include <QString>

// A text as typed into the editor, markup and all, turned into the text a
// browser shows for it: a line break typed, <BR> and the ends of blocks
// become line breaks ("\n"), <P> an empty line, table cells a TAB; other tags
// go; character references are decoded (a no-break space becomes a space, as
// browsers copy it); script, style and comments show nothing. Blanks stay as
// typed. Line breaks at the two ends are dropped, those between lines kept.
QString MarkupToText(const QString& typed);
