// Every plan read from an arbitrary settings file, the way the window loads its list; then the
// list written as OK writes it and read again must give the same plans, names and texts exactly.
#include "app/Global.h"
#include "fuzz/FuzzCheck.h"
#include "plans/PlanConfig.h"
#include "platform/ProfileDocument.h"

#include <QByteArray>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <utility>

using platform::ProfileDocument;

namespace {

struct Loaded {
    bool enableAuto = false;
    QVector<std::pair<QString, TAutoStartParam>> plans;
    QStringList sections;
};

// The reading half of the window's list load, without the window.
Loaded LoadPlans(const ProfileDocument &doc)
{
    Loaded out;
    out.enableAuto = plans::ParseIniInteger(doc.value(QLatin1String(plans::kMainSection),
                                                      QStringLiteral("EnableAuto"), QString()),
                                            1) != 0;
    for (int i = 0; i < plans::kMaxPlans; ++i) {
        const QString section = plans::PlanSectionName(i);
        if (!doc.sectionHasKeys(section))
            continue;
        const QString name = TrimControl(doc.value(section, QStringLiteral("Name"), QString()));
        if (name.isEmpty())
            continue;
        TAutoStartParam p;
        plans::ReadPlan(doc, section, p);
        out.plans.push_back({name, p});
        out.sections << section;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ProfileDocument doc = ProfileDocument::fromBytes(bytes);
    const Loaded first = LoadPlans(doc);
    FUZZ_CHECK(first.plans.size() <= plans::kMaxPlans);

    // A new plan's section never lands on a listed plan's.
    const QString free = plans::AvailableSectionName(doc, first.sections);
    FUZZ_CHECK(free.startsWith(QLatin1String("Plan")) && free.size() == 6);
    if (first.sections.size() < plans::kMaxPlans)
        FUZZ_CHECK(!first.sections.contains(free, Qt::CaseInsensitive));

    QVector<plans::NamedPlan> named;
    for (const auto &p : first.plans)
        named.push_back({p.first, &p.second});
    ProfileDocument written = doc;
    plans::RewriteAllPlans(written, named);
    const ProfileDocument reread = ProfileDocument::fromBytes(written.toBytes());
    const Loaded second = LoadPlans(reread);

    FUZZ_CHECK(second.enableAuto);
    FUZZ_CHECK(plans::ParseIniInteger(reread.value(QLatin1String(plans::kMainSection),
                                                   QStringLiteral("TotalCount"), QString()),
                                      -1) == first.plans.size());
    FUZZ_CHECK(second.plans.size() == first.plans.size());
    for (qsizetype i = 0; i < first.plans.size() && i < second.plans.size(); ++i) {
        FUZZ_CHECK(second.sections[i] == plans::PlanSectionName(int(i)));
        FUZZ_CHECK(second.plans[i].first == first.plans[i].first);
        FUZZ_CHECK(second.plans[i].second == first.plans[i].second);
    }
    return 0;
}
