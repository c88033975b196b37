// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtPlugin>

class QWidget;

// What the help library offers the program, which loads it on first use.
class HelpInterface {
public:
    virtual ~HelpInterface() = default;

    // "Aide": the help's index.
    virtual void showIndex(QWidget* owner) = 0;
    // F1: the page of a help context.
    virtual void showContext(QWidget* owner, int context) = 0;
    // At the end of the program: every help window it opened.
    virtual void closeAll() = 0;
};

#define HelpInterface_iid "org.example.valdorane.HelpInterface/1.0"
Q_DECLARE_INTERFACE(HelpInterface, HelpInterface_iid)
