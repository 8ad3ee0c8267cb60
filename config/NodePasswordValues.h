#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class CVLControllerMemory;
class CWFDoc;

// The Passwords page of node setup as it shows. A network's remote-access
// password is kept by its node 1; the other nodes show the network's entry.
// A password that is not all digits, or longer than the field, shows as an
// empty field rather than as the digits the field would take of it.
struct NodePasswordValues
{
    // The fields take digits only.
    static constexpr int kFieldDigits = 6;

    QString remote;
    QString priority;
    bool master = false;

    static NodePasswordValues Load(CWFDoc& doc);
};

// What the operator typed on the Passwords page. A field he left alone has no
// entry, so a stored password its six-digit field cannot show (letters, eight
// characters, erased bytes) keeps its bytes.
struct NodePasswordEntries
{
    // Only node 1 stores a remote-access password.
    bool master = false;
    std::optional<QString> remote;
    std::optional<QString> priority;

    // Whether an entry differs from the image's bytes.
    bool Differ(CVLControllerMemory& image) const;
    // Writes each entry that differs from the image's bytes. False, after the
    // image's own message, when a password is too long; the image keeps that
    // field.
    bool Store(CVLControllerMemory& image) const;
};

// Node 1's image, once saved, gives its network's entry of the passwords the
// other nodes share. Other nodes and networks outside the table change nothing.
void ShareSavedPasswords(const CVLControllerMemory& image, int net, int node);

inline constexpr int kMasterNode = 1;
