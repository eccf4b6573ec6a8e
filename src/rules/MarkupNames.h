#pragma once

#include <QStringView>

#include <algorithm>
#include <initializer_list>

// Lists of element names, as the markup rules look them up.
using MarkupNames = std::initializer_list<const char16_t*>;

inline bool IsOneOf(QStringView name, MarkupNames names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char16_t* n) { return name == QStringView(n); });
}
