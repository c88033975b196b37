#include "FormuleForm.h"

TFormuleForm::TFormuleForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormuleForm"));
}
