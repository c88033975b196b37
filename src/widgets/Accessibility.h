// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What assistive technology is not shown: rules, bands and pictures that carry
// no information. Qt lists every child widget of a window as an accessible
// child; a window that holds decorations lists all of its children but those.
namespace Accessibility {

// To be called first in the window's constructor, before any child exists and
// before anything asks for the window's accessible interface.
void hideDecorationsIn(QWidget* window);

// Left out, with everything inside it, of the children its window lists.
void setDecorative(QWidget* decoration);
bool isDecorative(const QWidget* widget);

} // namespace Accessibility
