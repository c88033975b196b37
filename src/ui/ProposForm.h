#pragma once

#include <QDialog>

// The about window, shown modally by "A propos".
class TProposForm : public QDialog {
    Q_OBJECT
public:
    explicit TProposForm(QWidget* parent = nullptr);
};
