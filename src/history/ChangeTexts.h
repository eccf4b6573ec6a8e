#pragma once

#include "history/UndoHistory.h"

#include <QString>

#include <optional>

// What the seller reads about the history: the name of a change, the menu
// entries that undo and redo it, and what came of it.

enum class HistoryDirection { Undo, Redo };

// 「タイトル「ウールマフラー」の削除」; a long title is cut with 「…」.
QString ChangeLabel(const HistoryEntry& e);

// 「元に戻す: タイトル「…」の削除」, or 「元に戻す」 when there is none.
QString HistoryMenuText(HistoryDirection d, const std::optional<HistoryEntry>& next);

// 「タイトル「…」の削除を元に戻しました。」
QString HistoryDoneNotice(HistoryDirection d, const HistoryEntry& e);

// Why an undo or redo was refused; empty for Done and Nothing.
QString HistoryRefusal(HistoryDirection d, const HistoryOutcome& o);
