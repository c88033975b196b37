#include "ProposForm.h"

TProposForm::TProposForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProposForm"));
}
