#include "journal/QuestionStatistics.h"

#include "data/Statement.h"
#include "journal/JournalSchema.h"

namespace {

// T ranks the theme's finished tests; G flags each as in the best 27% (VERH), the worst 27% (NIZ)
// and the best third (LUCHSHIE). P reads their answers once and sums them per question and chosen
// answer, grouped on plain columns to keep the sort small; the outer query sums those per question,
// under its ID (stable across renumbering) or, for a question without one, its number. CHOSEN counts
// the best third's wrong answers of one choice.
const QString statisticsSql = QStringLiteral(
    "WITH T AS ("
    "  SELECT ID, COUNT(*) OVER () AS TESTS,"
    "    ROW_NUMBER() OVER (ORDER BY CAST(PRAVILNO AS DOUBLE PRECISION) / ZADANO DESC, ID) AS PLACE"
    "  FROM REZULTAT WHERE FAIL = ? AND STATUS = ? AND ZADANO > 0),"
    " G AS ("
    "  SELECT ID,"
    "    CASE WHEN PLACE <= CEILING(TESTS * 27 / 100.0) THEN 1 ELSE 0 END AS VERH,"
    "    CASE WHEN PLACE > TESTS - CEILING(TESTS * 27 / 100.0) THEN 1 ELSE 0 END AS NIZ,"
    "    CASE WHEN PLACE <= CEILING(TESTS / 3.0) THEN 1 ELSE 0 END AS LUCHSHIE"
    "  FROM T),"
    " P AS ("
    "  SELECT O.VOPR_ID, O.NOM, O.OTMETKI, COUNT(*) AS N, SUM(O.PRAV) AS PRAVO,"
    "    SUM(G.VERH) AS N_VERH, SUM(G.VERH * O.PRAV) AS PRAVO_VERH,"
    "    SUM(G.NIZ) AS N_NIZ, SUM(G.NIZ * O.PRAV) AS PRAVO_NIZ,"
    "    SUM(G.LUCHSHIE) AS BEST, SUM(G.LUCHSHIE * (1 - O.PRAV)) AS CHOSEN"
    "  FROM G JOIN REZULTAT_OTV O ON O.REZ_ID = G.ID"
    "  GROUP BY O.VOPR_ID, O.NOM, O.OTMETKI)"
    " SELECT MAX(VOPR_ID), MIN(NOM), SUM(N), CAST(SUM(PRAVO) AS DOUBLE PRECISION) / SUM(N),"
    "  CAST(SUM(PRAVO_VERH) AS DOUBLE PRECISION) / NULLIF(SUM(N_VERH), 0)"
    "  - CAST(SUM(PRAVO_NIZ) AS DOUBLE PRECISION) / NULLIF(SUM(N_NIZ), 0),"
    "  CASE WHEN 2 * MAX(CASE WHEN OTMETKI <> '' THEN CHOSEN ELSE 0 END) > SUM(BEST) THEN 1 ELSE 0 END"
    " FROM (SELECT COALESCE(NULLIF(TRIM(VOPR_ID), ''), '#' || NOM) AS KLUCH, P.* FROM P)"
    " GROUP BY KLUCH"
    " ORDER BY 2, 1");

} // namespace

QList<QuestionStatistic> questionStatistics(Connection &connection, const QString &table)
{
    Statement statistics(connection, statisticsSql);
    statistics.execute({table, FinishedStatus});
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

QString keyMarkText(const QuestionStatistic &statistic)
{
    return statistic.checkKey ? QStringLiteral("проверьте ключ") : QString();
}
