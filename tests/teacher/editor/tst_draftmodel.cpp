// The drafts' own rules and the preview table: which lines a draft's task file gets, what is
// spoken, and the table a view shows, whose corrections judge every row again.
#include "teacher/editor/import/draftmodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace edit;

namespace {

// Sets the two texts and leaves the rest at its defaults, so a task number or a problem that a
// test reads later was worked out by the model.
TaskDraft draft(const QString &answer, const QString &spoken = {})
{
    TaskDraft d;
    d.answer = answer;
    d.spoken = spoken;
    return d;
}

// Reads through index() and data() with the default display role, as a view does. A cell without a
// value comes out as an empty string, which is how the tests below see a row that got no task
// number.
QStringList column(const DraftModel &model, int column)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, column).data().toString());
    return out;
}

} // namespace

class TestDraftModel : public QObject
{
    Q_OBJECT

private slots:
    void taskLines_data();
    void taskLines();
    void correctionJudgesAgain();
    void correctionMovesTheLimit();
    void onlyTextsEditable();
};

void TestDraftModel::taskLines_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("toSpeak");

    QTest::newRow("the answer alone") << "кошка" << "" << QStringList{"кошка"} << "кошка";
    QTest::newRow("a hint above it") << "кошка" << "Кто мяукает?" << QStringList{"Кто мяукает?", "кошка"} << "Кто мяукает?";
    // Spoken text equal to the answer would put the word into the task file twice, so it counts as
    // no hint at all.
    QTest::newRow("the answer again is no hint") << "кошка" << "кошка" << QStringList{"кошка"} << "кошка";
    // The spoken text has three lines here: the empty one is dropped, the last is trimmed, and the
    // answer follows them. What is spoken is the same two hint lines joined by a line break,
    // without the answer.
    QTest::newRow("a hint of two lines, blank ones dropped")
        << "ёж" << "Кто колется?\n\n  Кто шуршит?  " << QStringList{"Кто колется?", "Кто шуршит?", "ёж"}
        << "Кто колется?\nКто шуршит?";
}

void TestDraftModel::taskLines()
{
    QFETCH(QString, answer);
    QFETCH(QString, spoken);
    QFETCH(QStringList, lines);
    QFETCH(QString, toSpeak);
    const TaskDraft d = draft(answer, spoken);
    QCOMPARE(d.taskLines(), lines);
    QCOMPARE(d.textToSpeak(), toSpeak);
}

void TestDraftModel::correctionJudgesAgain()
{
    DraftModel model;
    // Attached before setDrafts, because the total of 2 checked further down includes the signal
    // sent for the first filling.
    QSignalSpy counts(&model, &DraftModel::importableCountChanged);
    // The Greek capital makes the middle draft unimportable. It takes no task number, so the third
    // draft becomes task 2 and not 3.
    model.setDrafts({draft(QStringLiteral("кошка")), draft(QStringLiteral("Ωмега")), draft(QStringLiteral("мышь"))});
    QCOMPARE(model.importableCount(), 2);
    QCOMPARE(column(model, DraftModel::TaskColumn), (QStringList{"1", "", "2"}));
    QVERIFY(!model.index(1, 0).data(DraftModel::ImportableRole).toBool());
    QVERIFY(model.index(1, DraftModel::ProblemsColumn).data().toString().contains(QStringLiteral("«Ω» (U+03A9)")));
    QVERIFY(model.index(1, DraftModel::ProblemsColumn).data(Qt::ToolTipRole).toString().contains(QStringLiteral("U+03A9")));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The correction is cleaned before it is stored: both the outer spaces and the invisible
    // U+200B at the end go, leaving five plain letters.
    QVERIFY(model.setData(model.index(1, DraftModel::AnswerColumn), QStringLiteral(" омега\u200B ")));
    QCOMPARE(model.drafts().at(1).answer, QStringLiteral("омега"));
    QCOMPARE(model.importableCount(), 3);
    QCOMPARE(column(model, DraftModel::TaskColumn), (QStringList{"1", "2", "3"}));
    QVERIFY(column(model, DraftModel::ProblemsColumn).join(QString()).isEmpty());
    // One correction also moves the third row from task 2 to task 3, yet the view is told of it
    // all in one signal.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(counts.size(), 2);
    QCOMPARE(counts.last().first().toInt(), 3);
    QCOMPARE(model.importableDrafts().size(), 3);

    QVERIFY(model.setData(model.index(2, DraftModel::SpokenColumn), QStringLiteral("Кто пищит?")));
    QCOMPARE(model.importableDrafts().at(2).taskLines(), (QStringList{"Кто пищит?", "мышь"}));
    // An emptied answer is accepted and kept as a problem of its row. The row stays in the table
    // and the importable count drops from 3 to 2.
    QVERIFY(model.setData(model.index(0, DraftModel::AnswerColumn), QString()));
    QCOMPARE(model.importableCount(), 2);
    QCOMPARE(model.drafts().at(0).problems.first().kind, DraftProblemKind::EmptyAnswer);
}

void TestDraftModel::correctionMovesTheLimit()
{
    QList<TaskDraft> drafts;
    // 36 drafts, of which the second cannot be written, leave exactly the 35 a lesson holds. The
    // last draft fits only because the second takes no place.
    for (int n = 1; n <= 36; ++n)
        drafts.append(draft(n == 2 ? QStringLiteral("ə") : QStringLiteral("слово%1").arg(n)));
    DraftModel model;
    model.setDrafts(drafts);
    QCOMPARE(model.importableCount(), 35);
    QVERIFY(model.drafts().last().importable());
    // Now the second draft takes task 2 and pushes the later ones on by one. The 36th falls past
    // the limit, so the total stays at 35.
    model.setData(model.index(1, DraftModel::AnswerColumn), QStringLiteral("э"));
    QCOMPARE(model.importableCount(), 35);
    QCOMPARE(model.drafts().at(1).task, 2);
    QCOMPARE(model.drafts().last().problems.first().kind, DraftProblemKind::TooMany);
    // A lesson that has tasks already leaves fewer places.
    model.setDrafts(drafts, 34);
    // The list still has the unwritable letter, as the correction changed the model's own copy.
    // Numbering starts at 34: the first row gets 34, the second none, the third 35, and the fourth
    // is past the limit.
    QCOMPARE(column(model, DraftModel::TaskColumn).mid(0, 4), (QStringList{"34", "", "35", ""}));
}

void TestDraftModel::onlyTextsEditable()
{
    DraftModel model;
    model.setDrafts({draft(QStringLiteral("кошка"))});
    for (int c = 0; c < DraftModel::ColumnCount; ++c) {
        const bool editable = c == DraftModel::AnswerColumn || c == DraftModel::SpokenColumn;
        QCOMPARE(bool(model.flags(model.index(0, c)) & Qt::ItemIsEditable), editable);
        QVERIFY(!model.headerData(c, Qt::Horizontal).toString().isEmpty());
    }
    // A refused column must leave the draft as it was, so the field behind it is looked at as well
    // as the returned false.
    QVERIFY(!model.setData(model.index(0, DraftModel::SoundColumn), QStringLiteral("/etc/passwd")));
    QVERIFY(model.drafts().first().soundFile.isEmpty());
}

QTEST_GUILESS_MAIN(TestDraftModel)
#include "tst_draftmodel.moc"
