// Qt's own texts (the font dialog's labels, an edit field's context menu, the file dialogs) in
// Russian, as the desktop the programs are made for shows its own dialogs. Read from Qt's
// translations the first time they are asked for, so a program that opens no such dialog pays
// nothing at start.
#pragma once

class QTranslator;

// The translations, or nullptr where they are not installed.
QTranslator *russianQtTexts();

// Qt's texts are Russian while one of these lives; texts the program sets itself stay as they are.
class RussianQtTexts
{
public:
    RussianQtTexts();
    ~RussianQtTexts();
    RussianQtTexts(const RussianQtTexts &) = delete;
    RussianQtTexts &operator=(const RussianQtTexts &) = delete;

private:
    QTranslator *m_installed = nullptr;
};
