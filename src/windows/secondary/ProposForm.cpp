// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/secondary/ProposForm.h"

#include "qtsupport/Theme.h"

#include "widgets/Accessibility.h"
#include "widgets/LinkLabel.h"
#include "widgets/TextFader.h"

#include <QLabel>

#include <algorithm>
#include <utility>

namespace {

// The window's texts.
const QString CreditOpening = QStringLiteral("Logiciel développé par le");
const QString Author = QStringLiteral("Groupe VALDORANE"); // fits its 289-pixel box at 21 pixels
const QString Specialty = QStringLiteral("Gériatrie et nutrition clinique");
const QString WebCaption = QStringLiteral("Site Web :");
const QString MailCaption = QStringLiteral("E mail :");
const QString Web = QStringLiteral("https://valdorane.example.org");
const QString Mail = QStringLiteral("valdorane@example.org");
const QStringList Lines = {
    QStringLiteral("Évaluation de l'état nutritionnel de la personne âgée"),
    QStringLiteral("Perte de poids en kilogrammes et en pourcentage"),
    QStringLiteral("Indice de masse corporelle de Quetelet"),
    QStringLiteral("Circonférence et surface musculaires brachiales"),
    QStringLiteral("Masse musculaire totale"),
    QStringLiteral("Indices NRI de Buzby et PINI de Carpentier"),
    QStringLiteral("Indices NSE d'Elmore, NI de Jong et NI de Rainey"),
    QStringLiteral("Mini Nutritional Assessment, forme courte"),
    QStringLiteral("Résultats à l'écran & fiches A4 imprimées"),
};

} // namespace

TProposForm::TProposForm(QWidget* parent) : SecondaryWindow(QStringLiteral("ProposForm"), QSize(400, 236), parent)
{
    // Named as the command that opens it, since it shows no title.
    setAccessibleName(QStringLiteral("A propos"));

    // Made from start: its cycle runs from the program's start, shown or not.
    m_fader = new TextFader(this);
    m_fader->setObjectName(QStringLiteral("TextFader1"));
    m_fader->setGeometry(26, 88, 349, 25);
    m_fader->setFont(Theme::arial(13));
    QPalette p = m_fader->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    m_fader->setPalette(p);
    m_fader->setLines(Lines);
    m_fader->setLineDelay(1250);
    m_fader->setFadeDelay(30);
    m_fader->setFadeStep(4);
    m_fader->setRepeatCount(0);
    m_fader->setActive(true);
}

void TProposForm::buildContents()
{
    // Stacking follows creation: the picture behind the texts, the lower rule
    // behind the band.
    addPicture(QStringLiteral("Image2"), QStringLiteral(":/pictures/scale-propos.svg"), QRect(148, 11, 105, 105));
    addLabel(CreditOpening, QRect(55, 16, 289, 22), Theme::arial(16, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop)
        ->setObjectName(QStringLiteral("Label6"));
    addLabel(Author, QRect(56, 44, 289, 22), Theme::arial(21), Theme::cream, Qt::AlignHCenter | Qt::AlignTop)
        ->setObjectName(QStringLiteral("Label5"));
    addLabel(Specialty, QRect(56, 68, 289, 22), Theme::arial(16), Qt::white, Qt::AlignHCenter | Qt::AlignTop)
        ->setObjectName(QStringLiteral("Label2"));
    QLabel* upperRule = addRule(QString(45, QLatin1Char('_')), QRect(0, 102, 400, 25));
    upperRule->setObjectName(QStringLiteral("Label23"));
    // The fader, made first, goes between the specialty and the upper rule.
    m_fader->stackUnder(upperRule);
    addRule(QString(44, QLatin1Char('_')), QRect(0, 156, 400, 25))->setObjectName(QStringLiteral("Label3"));
    QWidget* band = addBand(QStringLiteral("GradPan1"), QRect(0, 124, 400, 52));
    addPicture(QStringLiteral("Image1"), QStringLiteral(":/pictures/banner-propos.svg"), QRect(47, 4, 306, 45), band);

    // Sized to their texts.
    QLabel* webCaption = addLabel(WebCaption, QRect(60, 184, 0, 0), Theme::arial(16, true), Qt::white);
    webCaption->setObjectName(QStringLiteral("Label4"));
    webCaption->adjustSize();
    QLabel* mailCaption = addLabel(MailCaption, QRect(74, 204, 0, 0), Theme::arial(16, true), Qt::white);
    mailCaption->setObjectName(QStringLiteral("Label1"));
    mailCaption->adjustSize();

    auto* web = new LinkLabel(Web, QString(), this);
    web->setObjectName(QStringLiteral("AsUrlLabel3"));
    web->setLooks({Theme::arial(16), Qt::white, false, Qt::AlignLeft | Qt::AlignVCenter},
                  {Theme::arial(16), Theme::gold, true, Qt::AlignLeft | Qt::AlignTop});
    web->setGeometry(143, 184, 206, 18);
    auto* mail = new LinkLabel(Mail, QStringLiteral("mailto:"), this);
    mail->setObjectName(QStringLiteral("AsUrlLabel2"));
    mail->setLooks({Theme::arial(16), Qt::white, false, Qt::AlignLeft | Qt::AlignVCenter},
                   {Theme::arial(16), Theme::gold, true, Qt::AlignLeft | Qt::AlignVCenter});
    mail->setGeometry(135, 204, 200, 18);
    // Widened to their addresses where those are longer than the boxes.
    for (LinkLabel* link : {web, mail})
        link->resize(std::max(link->width(), link->fontMetrics().horizontalAdvance(link->text()) + 2), link->height());
    // A screen reader reads the texts of a window that it opens on, but not a single
    // word such as an address: each address is told with its caption, which is not
    // told again on its own.
    for (const auto& [caption, link] : {std::pair{webCaption, web}, std::pair{mailCaption, mail}}) {
        link->setAccessibleName(caption->text() + u' ' + link->text());
        Accessibility::setDecorative(caption);
    }
}

QString TProposForm::webAddress()
{
    return Web;
}

QString TProposForm::mailAddress()
{
    return Mail;
}

QStringList TProposForm::qualifications()
{
    return Lines;
}
