#pragma once
// Fetches the game's remote flags once per launch and writes them into the ad service, where the
// rest of the game reads them; on a device set to Russian or plain Chinese it then puts MAX first
// for every format, unless the remote flag isrussianlangdisabled says not to. One check, one
// fetch and at most one reading per launch; the values read are those an earlier launch
// activated (this launch's fetch-and-activate is read at the next one).
//
// It sits on the ad service's object, made at start-up after the service and kept across loads
// with it, so a fetch that answers late still lands. Its Update hands the client's answers over
// on the main thread.
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/remote_config.h"

namespace flurry {

class MaxAdManager;

class RemoteConfig_Script : public Component {
 public:
  static inline Ref<RemoteConfig_Script> Instance;

  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  bool isFirebaseInitialized = false;
  bool disableLandscapeCP = false;
  bool disableNativeCP = false;

  void Awake() override;
  /// Asks the client to check its dependencies.
  void Start() override;
  /// Hands the client's answers over.
  void Update() override;
  void OnDestroy() override;

  /// The boolean keys in the order they are read, each with the ad service's field it writes.
  static const std::vector<std::pair<const char*, bool MaxAdManager::*>>& boolKeys();
  /// The ad service's flags as one JSON line {"ad_flags":{...}} (--dump-ad-flags); "" without
  /// an ad service.
  static std::string adFlagsLine();

 private:
  void onDependencies(DependencyStatus status);
  void InitializeFirebase();
  void FetchDataAsync();
  void FetchComplete(RemoteTaskStatus status);
  void readValues(MaxAdManager& ads);
  void readInterval(MaxAdManager& ads);
  bool checked_ = false;
};

}  // namespace flurry
