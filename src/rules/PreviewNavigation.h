#pragma once

#include <QUrl>

// What the preview does with a navigation. The page is the preview file and
// nothing else: only the seller's own click on a link goes anywhere, and then
// to the default browser (when it is http or https), never inside the
// preview. Nothing the markup does by itself (a refresh, a form, a new
// window) leaves or replaces the page, and a frame loads nothing: neither a
// site nor a local file or folder, which would show as part of the listing.
enum class PreviewNavigation { Load, OpenOutside, Refuse };

// How the navigation came about, as the browser engine reports it.
enum class NavigationCause {
    LinkClicked,
    Typed,
    FormSubmitted,
    BackForward,
    Reload,
    Redirect,
    Other
};

// previewPage: the address the window itself loads; empty for a window the
// page asked for (target="_blank"), which never shows anything.
PreviewNavigation DecideNavigation(const QUrl& url, NavigationCause cause, bool mainFrame,
                                   const QUrl& previewPage);
