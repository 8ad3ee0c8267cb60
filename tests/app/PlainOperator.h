#pragma once

#include "app/CWFApp.h"
#include "database/COperatorStore.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

// Adds to the operator file an operator holding only the given privileges,
// an administrator when asked; its slot.
inline int AddOperatorHolding(const std::vector<int>& privileges, bool administrator = false)
{
    COperatorStore store;
    QStringList held;
    for (int privilege : privileges)
        held << QString::number(privilege);
    const QString name = administrator ? QStringLiteral("Administrator") : QStringLiteral("Plain %1").arg(held.join('+'));
    const int slot = store.AddOperator(name);
    EXPECT_NE(slot, COperatorStore::kNoOperator);
    store.SetAdministrator(administrator ? 1 : 0);
    for (int privilege : privileges)
        store.WriteOperatorInt(COperatorStore::PrivilegeKey(privilege), 1);
    return slot;
}

// Every privilege but the one withheld.
inline std::vector<int> AllPrivilegesBut(int withheld)
{
    std::vector<int> held;
    for (int privilege = 0; privilege < COperatorStore::kPrivilegeCount; ++privilege) {
        if (privilege != withheld)
            held.push_back(privilege);
    }
    return held;
}

// Logs a plain operator (no administrator) into app, holding only the given
// privileges.
inline void LogInOperatorHolding(CWFApp& app, const std::vector<int>& privileges)
{
    ASSERT_TRUE(app.SelectOperator(AddOperatorHolding(privileges)));
}

// Logs a plain operator into app, holding only the given privilege;
// kNoPrivilege logs in one without any.
inline constexpr int kNoPrivilege = -1;

inline void LogInPlainOperator(CWFApp& app, int privilege)
{
    LogInOperatorHolding(app, privilege == kNoPrivilege ? std::vector<int>{} : std::vector<int>{privilege});
}

// Logs a plain operator into app, holding every privilege but the given one.
inline void LogInOperatorWithout(CWFApp& app, int withheld)
{
    LogInOperatorHolding(app, AllPrivilegesBut(withheld));
}

// Logs an administrator holding no privilege of his own into app.
inline void LogInAdministrator(CWFApp& app)
{
    ASSERT_TRUE(app.SelectOperator(AddOperatorHolding({}, true)));
}

// Who is logged in for a case, and whether he holds the right under test.
struct OperatorCase
{
    const char* who;
    std::function<void(CWFApp&)> logIn;
    bool holdsRight;
};

// A site without operators and an administrator, who hold every right, then
// an operator with every right but the one given. In this order: the first
// case needs a program folder without an operator file.
inline std::vector<OperatorCase> CasesForRight(int privilege)
{
    return {
        {"a site without operators",
         [](CWFApp& app) {
             ASSERT_FALSE(QFileInfo::exists(COperatorStore::GetFilePath()));
             ASSERT_TRUE(app.SelectOperator(COperatorStore::kNoOperator));
         },
         true},
        {"an administrator", LogInAdministrator, true},
        {"an operator without the right", [privilege](CWFApp& app) { LogInOperatorWithout(app, privilege); }, false},
    };
}
