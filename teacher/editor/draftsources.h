// The three sources of a lesson made at once, as the preview shows them on top: a list of words
// (a file, or text pasted in; its encoding, separator, header line and the role of each column
// shown as found and open to change), a folder of pictures and sounds (what was taken and what
// was left out), a KVTML vocabulary file (which of its lessons, which language the grid shows
// and which is spoken). The reading itself is the readers' (wordlist, folderlesson, kvtml).
#pragma once

#include "teacher/editor/draftdialog.h"
#include "teacher/editor/import/folderlesson.h"
#include "teacher/editor/import/kvtml.h"
#include "teacher/editor/import/wordlist.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class ListSource : public DraftSource
{
    Q_OBJECT
public:
    explicit ListSource(QWidget *parent = nullptr);

    // Reads a list file (throws AppError naming it when it cannot); the text box is emptied.
    void openFile(const QString &path);
    // Text pasted in, as if typed into the box.
    void setPastedText(const QString &text);
    // The encoding and separator chosen instead of those found (the list read again), and the
    // header line and a column's role.
    void chooseEncoding(edit::ListEncoding encoding);
    void chooseSeparator(QChar separator);
    void setHeader(bool header);
    void setRole(int column, edit::ColumnRole role);

    const edit::WordList &list() const { return m_list; }
    const QList<edit::ColumnRole> &roles() const { return m_roles; }
    QList<edit::TaskDraft> drafts() const override;
    QList<edit::DraftProblem> problems() const override { return m_list.problems; }
    QString proposedName() const override;

private:
    void chooseFile();
    void readAgain(bool keepRoles);
    void showList();

    QString m_file;
    edit::ListChoice m_choice;
    edit::WordList m_list;
    QList<edit::ColumnRole> m_roles;
    bool m_header = false;
    bool m_showing = false;
    QLabel *m_from;
    QPushButton *m_open;
    QPlainTextEdit *m_text;
    QComboBox *m_encoding;
    QComboBox *m_separator;
    QCheckBox *m_headerBox;
    QWidget *m_columns;
    QGridLayout *m_columnsGrid;
};

class FolderSource : public DraftSource
{
    Q_OBJECT
public:
    // Reads the folder; throws AppError naming it when it cannot.
    explicit FolderSource(const QString &folder, QWidget *parent = nullptr);

    QList<edit::TaskDraft> drafts() const override { return m_folder.drafts; }
    QString proposedName() const override;

private:
    edit::MediaFolder m_folder;
};

class VocabularySource : public DraftSource
{
    Q_OBJECT
public:
    // Reads the file; throws AppError naming it and the cause when it cannot.
    explicit VocabularySource(const QString &file, QWidget *parent = nullptr);

    // The lesson of the file (-1: every entry), the language the grid shows and the one spoken
    // (empty: the answer is spoken), by language id.
    void choose(int lesson, const QString &answerLanguage, const QString &spokenLanguage);
    const edit::Vocabulary &vocabulary() const { return m_vocabulary; }
    QList<edit::TaskDraft> drafts() const override;
    QString proposedName() const override;

private:
    edit::Vocabulary m_vocabulary;
    QComboBox *m_lesson;
    QComboBox *m_answer;
    QComboBox *m_spoken;
};
