#pragma once

#include <QUrl>

// What the preview does with a navigation: the preview file itself loads; a
// link the seller clicks, or any other page the fragment tries to open in
// the main frame, goes to the default browser (when it is http or https)
// instead; frames of the seller's own markup load local files only.
enum class PreviewNavigation { Load, OpenOutside, Refuse };

PreviewNavigation DecideNavigation(const QUrl& url, bool typed, bool linkClicked, bool mainFrame,
                                   const QUrl& previewFile);
