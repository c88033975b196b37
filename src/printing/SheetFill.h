#pragma once

#include "AssessmentState.h"
#include "NumberFormat.h"

#include <QString>

class ReportSheet;

// What filling a sheet reads of the main window, by control name: the text a
// control displays (for the sex list, its selected item; for a radio button, its
// caption), whether a radio button is selected, and the assessment's numbers.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual QString controlText(const QString& controlName) const = 0;
    virtual bool isChecked(const QString& controlName) const = 0;
    virtual const valdorane::AssessmentState& state() const = 0;
    virtual valdorane::NumberFormat numberFormat() const = 0;
};

// Copies the identity, inputs and results of a page into its sheet's labels, in
// the order of the page's table. Texts are copied as displayed, unshortened.
class SheetFill {
public:
    static void fillClinique(ReportSheet& sheet, const SheetSource& source);
    static void fillBiologique(ReportSheet& sheet, const SheetSource& source);
    static void fillEchelle(ReportSheet& sheet, const SheetSource& source);
};
