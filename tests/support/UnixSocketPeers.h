#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/CommandOutput.h"

namespace qivra::testing {

// The Unix sockets of process `client` whose other end process `server`
// holds, by inode: what ss reads from the kernel's socket table (each row
// names a socket, its peer and the processes holding it).
inline std::set<unsigned long> socketsConnectedTo(pid_t client, pid_t server) {
    struct Row {
        unsigned long peer = 0;
        std::set<pid_t> holders;
    };
    std::map<unsigned long, Row> rows;
    std::istringstream table(commandOutput("ss -xpnH 2>/dev/null"));
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        std::string netid, state, received, sent, local, peerAddress, rest;
        unsigned long inode = 0, peer = 0;
        if (!(words >> netid >> state >> received >> sent >> local >> inode >> peerAddress >> peer))
            continue;
        Row& row = rows[inode];
        row.peer = peer;
        std::getline(words, rest);
        for (auto at = rest.find("pid="); at != std::string::npos; at = rest.find("pid=", at + 4))
            row.holders.insert(static_cast<pid_t>(std::stol(rest.substr(at + 4))));
    }
    std::set<unsigned long> connected;
    for (const auto& [inode, row] : rows) {
        const auto other = rows.find(row.peer);
        if (row.holders.contains(client) && other != rows.end() &&
            other->second.holders.contains(server))
            connected.insert(inode);
    }
    return connected;
}

// Whether process `pid` still holds one of the sockets `inodes`.
inline bool holdsAnySocket(pid_t pid, const std::set<unsigned long>& inodes) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (!fds) return false;
    bool holds = false;
    while (const dirent* entry = readdir(fds)) {
        char target[64] = {};
        const std::string link = folder + "/" + entry->d_name;
        if (readlink(link.c_str(), target, sizeof target - 1) <= 0) continue;
        unsigned long inode = 0;
        if (std::sscanf(target, "socket:[%lu]", &inode) == 1 && inodes.contains(inode))
            holds = true;
    }
    closedir(fds);
    return holds;
}

// The first child of process `pid` (the kernel's list of its main thread's
// children); 0 when it has none.
inline pid_t firstChild(pid_t pid) {
    const std::string task = std::to_string(pid);
    std::ifstream children("/proc/" + task + "/task/" + task + "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

}  // namespace qivra::testing
