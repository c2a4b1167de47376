#pragma once
// Answers the main frame's dialogs as an instructor would: the exercise file to open, a
// command's own dialog handed to `modal` (which fills it in and closes it), and the print
// dialog printing into the PDF file `pdf`.
#include <QDialog>
#include <QPrinter>
#include <functional>
#include <optional>
#include <string>

#include "config/FrameDialogs.h"

namespace qorw::test {

struct AnsweringDialogs : FrameDialogs {
    std::optional<std::string> OpenExerciseFile(QWidget*, const std::string&) override { return exercise; }
    std::optional<std::string> SaveExerciseFile(QWidget*, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool EditSettings(QWidget*) override { return false; }
    int RunModal(QDialog& dialog) override {
        ++opened;
        return modal ? modal(dialog) : QDialog::Rejected;
    }
    bool ChoosePrinter(QWidget* owner, QPrinter& printer) override {
        printOwner = owner;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    }
    std::optional<std::string> exercise;
    std::function<int(QDialog&)> modal;
    std::string pdf;
    QWidget* printOwner = nullptr;  // the window the print dialog was asked over
    int opened = 0;
};

}  // namespace qorw::test
