#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

extern const char* const kClusterUsage;

// tarvo-admin cluster start|stop|status: a local Galera cluster for trying the books on several servers.
int clusterCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
