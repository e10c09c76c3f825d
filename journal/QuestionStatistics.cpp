#include "journal/QuestionStatistics.h"

#include "data/Statement.h"
#include "journal/JournalSchema.h"

namespace {

// T ranks the theme's finished tests; G puts each into the best or worst 27% and the best third;
// A is their answers, each under the question's ID (stable across renumbering) or, for a question
// without one, its number. K counts, per question, the most frequent wrong answer of the best third.
const QString statisticsSql = QStringLiteral(
    "WITH T AS ("
    "  SELECT ID, COUNT(*) OVER () AS TESTS,"
    "    ROW_NUMBER() OVER (ORDER BY CAST(PRAVILNO AS DOUBLE PRECISION) / ZADANO DESC, ID) AS PLACE"
    "  FROM REZULTAT WHERE FAIL = ? AND STATUS = ? AND ZADANO > 0),"
    " G AS ("
    "  SELECT ID,"
    "    CASE WHEN PLACE <= CEILING(TESTS * 27 / 100.0) THEN 1"
    "         WHEN PLACE > TESTS - CEILING(TESTS * 27 / 100.0) THEN -1 ELSE 0 END AS GRUPPA,"
    "    CASE WHEN PLACE <= CEILING(TESTS / 3.0) THEN 1 ELSE 0 END AS LUCHSHIE"
    "  FROM T),"
    " A AS ("
    "  SELECT COALESCE(NULLIF(TRIM(O.VOPR_ID), ''), '#' || O.NOM) AS KLUCH, O.VOPR_ID, O.NOM, O.OTMETKI, O.PRAV, G.GRUPPA, G.LUCHSHIE"
    "  FROM G JOIN REZULTAT_OTV O ON O.REZ_ID = G.ID),"
    " K AS ("
    "  SELECT KLUCH, MAX(CHOSEN) AS CHOSEN FROM ("
    "    SELECT KLUCH, OTMETKI, COUNT(*) AS CHOSEN FROM A"
    "    WHERE LUCHSHIE = 1 AND PRAV = 0 AND OTMETKI <> '' GROUP BY KLUCH, OTMETKI)"
    "  GROUP BY KLUCH),"
    " S AS ("
    "  SELECT KLUCH, MAX(VOPR_ID) AS VOPR_ID, MIN(NOM) AS NOM, COUNT(*) AS ASKED, AVG(CAST(PRAV AS DOUBLE PRECISION)) AS SHARE_RIGHT,"
    "    AVG(CASE WHEN GRUPPA = 1 THEN CAST(PRAV AS DOUBLE PRECISION) END)"
    "    - AVG(CASE WHEN GRUPPA = -1 THEN CAST(PRAV AS DOUBLE PRECISION) END) AS DISCRIMINATION,"
    "    SUM(LUCHSHIE) AS BEST"
    "  FROM A GROUP BY KLUCH)"
    " SELECT S.VOPR_ID, S.NOM, S.ASKED, S.SHARE_RIGHT, S.DISCRIMINATION,"
    "  CASE WHEN 2 * COALESCE(K.CHOSEN, 0) > S.BEST THEN 1 ELSE 0 END"
    " FROM S LEFT JOIN K ON K.KLUCH = S.KLUCH"
    " ORDER BY S.NOM, S.VOPR_ID");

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
