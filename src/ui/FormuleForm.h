#pragma once

#include <QDialog>

// The formula reference card, shown modally by "Formules".
class TFormuleForm : public QDialog {
    Q_OBJECT
public:
    explicit TFormuleForm(QWidget* parent = nullptr);
};
