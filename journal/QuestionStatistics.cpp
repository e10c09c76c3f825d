#include "journal/QuestionStatistics.h"

#include "data/Identifier.h"
#include "data/Statement.h"

namespace {

// B counts the theme's finished tests by share right, with how many did better and how many worse.
// W weighs each share in the best 27% (VERH), the worst 27% (NIZ) and the best third (LUCHSHIE):
// 1 inside, 0 outside, and for the share on a boundary the part of its tests the group still needs,
// so that tied tests share the places equally. P sums the counters of each question and chosen
// answer with those weights, the outer query each question; CHOSEN is the best third's wrong
// answers of one choice.
const QString statisticsSql = QStringLiteral(
    "WITH B AS ("
    "  SELECT DOLYA, TESTOV, SUM(TESTOV) OVER () AS VSEGO,"
    "    SUM(TESTOV) OVER (ORDER BY DOLYA DESC) - TESTOV AS VYSHE,"
    "    SUM(TESTOV) OVER (ORDER BY DOLYA) - TESTOV AS NIZHE"
    "  FROM REZULTAT_SVOD_TESTY WHERE FAIL = ?),"
    " W AS ("
    "  SELECT DOLYA,"
    "    MAXVALUE(0, MINVALUE(TESTOV, CEILING(VSEGO * 27 / 100.0) - VYSHE)) / CAST(TESTOV AS DOUBLE PRECISION) AS VERH,"
    "    MAXVALUE(0, MINVALUE(TESTOV, CEILING(VSEGO * 27 / 100.0) - NIZHE)) / CAST(TESTOV AS DOUBLE PRECISION) AS NIZ,"
    "    MAXVALUE(0, MINVALUE(TESTOV, CEILING(VSEGO / 3.0) - VYSHE)) / CAST(TESTOV AS DOUBLE PRECISION) AS LUCHSHIE"
    "  FROM B),"
    " P AS ("
    "  SELECT S.KLUCH, S.OTMETKI, MIN(S.NOM) AS NOM, MAX(S.VOPR_ID) AS VOPR_ID,"
    "    SUM(S.OTVETOV) AS N, SUM(S.OTVETOV * S.PRAV) AS PRAVO,"
    "    SUM(S.OTVETOV * W.VERH) AS N_VERH, SUM(S.OTVETOV * W.VERH * S.PRAV) AS PRAVO_VERH,"
    "    SUM(S.OTVETOV * W.NIZ) AS N_NIZ, SUM(S.OTVETOV * W.NIZ * S.PRAV) AS PRAVO_NIZ,"
    "    SUM(S.OTVETOV * W.LUCHSHIE) AS BEST, SUM(S.OTVETOV * W.LUCHSHIE * (1 - S.PRAV)) AS CHOSEN"
    "  FROM W JOIN REZULTAT_SVOD S ON S.FAIL = ? AND S.DOLYA = W.DOLYA"
    "  GROUP BY S.KLUCH, S.OTMETKI)"
    " SELECT MAX(VOPR_ID), MIN(NOM), SUM(N), CAST(SUM(PRAVO) AS DOUBLE PRECISION) / SUM(N),"
    "  SUM(PRAVO_VERH) / NULLIF(SUM(N_VERH), 0) - SUM(PRAVO_NIZ) / NULLIF(SUM(N_NIZ), 0),"
    "  CASE WHEN SUM(N) >= ? AND 2 * MAX(CASE WHEN OTMETKI <> '' THEN CHOSEN ELSE 0 END) > SUM(BEST) + 1e-9"
    "  THEN 1 ELSE 0 END"
    " FROM P"
    " GROUP BY KLUCH"
    " ORDER BY 2, 1");

} // namespace

QList<QuestionStatistic> questionStatistics(Connection &connection, const QString &table, int keyCheckMinimumTests)
{
    Statement statistics(connection, statisticsSql);
    statistics.execute({table, table, keyCheckMinimumTests});
    QList<QuestionStatistic> result;
    for (const QVariantList &row : statistics.rows()) {
        QuestionStatistic statistic;
        statistic.questionId = row.value(0).toString();
        statistic.number = row.value(1).toInt();
        statistic.asked = row.value(2).toInt();
        statistic.shareRight = row.value(3).toDouble();
        if (row.value(4).isValid())
            statistic.discrimination = row.value(4).toDouble();
        statistic.checkKey = row.value(5).toInt() != 0;
        result << statistic;
    }
    return result;
}

QHash<QString, QString> questionTextStarts(Connection &connection, const QString &table, int length)
{
    QHash<QString, QString> starts;
    const QString name = checkedTableName(table);
    if (Statement(connection, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"))
            .scalar({name})
            .toLongLong()
        == 0)
        return starts;
    Statement texts(connection, QStringLiteral("SELECT ID, VOPROS FROM %1").arg(name));
    texts.execute();
    for (const QVariantList &row : texts.rows()) {
        const QString text = row.value(1).toString().simplified();
        starts.insert(row.value(0).toString().trimmed(), text.size() > length ? text.left(length) + u'…' : text);
    }
    return starts;
}

QString keyMarkText(const QuestionStatistic &statistic)
{
    return statistic.checkKey ? QStringLiteral("проверьте ключ") : QString();
}
