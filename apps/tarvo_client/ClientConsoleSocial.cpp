// The friend and challenge commands of the console, and the social notifications it prints.
#include <string>
#include <vector>

#include "ClientConsole.h"
#include "networking/payloads/TarvoUserData.h"

namespace Tarvo {

using namespace Zelmor::Networking;
using Json = nlohmann::ordered_json;
using Social = Zelmor::Networking::Client::SocialClientModule;

namespace {

Json UserJson(const ISocialUserData& p_user) {
  Json j{{"username", p_user.username()}, {"uuid", p_user.uuid().ToString()}, {"status", p_user.status()}};
  if (const auto* game = dynamic_cast<const TarvoSocialUserData*>(&p_user)) {
    j["avatar"] = game->avatarID;
    j["elo"] = game->eloScore;
  }
  return j;
}

Json Names(const TarvoSocialModule::UserList& p_users) {
  Json names = Json::array();
  for (const auto& user : p_users) names.push_back(user->username());
  return names;
}

Json SocialResult(const std::string& p_op, ResponseStatus p_status, NetworkError p_error, SocialOperationResult p_r) {
  return Json{{"ev", "result"},
              {"op", p_op},
              {"status", ResponseStatusName(p_status)},
              {"error", NetworkErrorName(p_error)},
              {"result", ToString(p_r)}};
}

void WriteEvent(const char* p_name, Json p_fields) {
  Json j{{"ev", "social"}, {"event", p_name}};
  for (auto& [key, value] : p_fields.items()) j[key] = value;
  TarvoClientConsole::WriteLine(j);
}

}  // namespace

void TarvoClientConsole::WriteLine(const Json& p_object) { Write(p_object); }

void TarvoClientConsole::ListenToSocial(bool p_listen) {
  if (!m_social) return;
  if (p_listen) {
    m_social->FriendRequestReceived += {this, &TarvoClientConsole::OnFriendRequestReceived};
    m_social->FriendRequestCanceled += {this, &TarvoClientConsole::OnFriendRequestCanceled};
    m_social->FriendRequestReply += {this, &TarvoClientConsole::OnFriendRequestReply};
    m_social->RejectedByFriend += {this, &TarvoClientConsole::OnRejectedByFriend};
    m_social->GameRequestReceived += {this, &TarvoClientConsole::OnGameRequestReceived};
    m_social->GameRequestCanceled += {this, &TarvoClientConsole::OnGameRequestCanceled};
    m_social->GameRequestReply += {this, &TarvoClientConsole::OnGameRequestReply};
  } else {
    m_social->FriendRequestReceived -= {this, &TarvoClientConsole::OnFriendRequestReceived};
    m_social->FriendRequestCanceled -= {this, &TarvoClientConsole::OnFriendRequestCanceled};
    m_social->FriendRequestReply -= {this, &TarvoClientConsole::OnFriendRequestReply};
    m_social->RejectedByFriend -= {this, &TarvoClientConsole::OnRejectedByFriend};
    m_social->GameRequestReceived -= {this, &TarvoClientConsole::OnGameRequestReceived};
    m_social->GameRequestCanceled -= {this, &TarvoClientConsole::OnGameRequestCanceled};
    m_social->GameRequestReply -= {this, &TarvoClientConsole::OnGameRequestReply};
  }
}

void TarvoClientConsole::OnFriendRequestReceived(const Social::UserPtr& p_user) {
  WriteEvent("FriendRequestReceived", Json{{"user", UserJson(*p_user)}});
}
void TarvoClientConsole::OnFriendRequestCanceled(const Social::UserPtr& p_user) {
  WriteEvent("FriendRequestCanceled", Json{{"user", UserJson(*p_user)}});
}
void TarvoClientConsole::OnRejectedByFriend(const Social::UserPtr& p_user) {
  WriteEvent("RejectedByFriend", Json{{"user", UserJson(*p_user)}});
}
void TarvoClientConsole::OnFriendRequestReply(const FriendRequestReplyData& p_reply) {
  WriteEvent("FriendRequestReply", Json{{"uuid", p_reply.targetUserUUID.ToString()}, {"accept", p_reply.accept}});
}
void TarvoClientConsole::OnGameRequestReceived(const GameRequestData& p_request) {
  m_challenger = p_request.userUUID;
  Json parameters = Json::object();
  if (p_request.requestParameters)
    for (const auto& [key, value] : *p_request.requestParameters) parameters[key] = value;
  WriteEvent("GameRequestReceived", Json{{"uuid", p_request.userUUID.ToString()}, {"parameters", parameters}});
}
void TarvoClientConsole::OnGameRequestCanceled(const CancelGameRequestData& p_cancel) {
  WriteEvent("GameRequestCanceled", Json{{"uuid", p_cancel.userUUID.ToString()}});
}
void TarvoClientConsole::OnGameRequestReply(const GameRequestReplyData& p_reply) {
  WriteEvent("GameRequestReply", Json{{"uuid", p_reply.userUUID.ToString()}, {"accept", p_reply.accept}});
}

// Finds the named user, then runs p_then with him; a failed search is printed under p_op.
void TarvoClientConsole::WithUser(const std::string& p_name, const std::string& p_op,
                                  std::function<void(const ISocialUserData&)> p_then) {
  m_social->FindUser(p_name, [p_op, p_then, token = Token()](const Social::UserPtr& p_user, ResponseStatus s,
                                                             NetworkError e, SocialOperationResult r) {
    if (!token->alive.load()) return;
    if (r != SocialOperationResult::Success || !p_user) {
      Json j = SocialResult(p_op, s, e, p_user ? r : SocialOperationResult::UserNotFound);
      j["found"] = false;
      Write(j);
      return;
    }
    p_then(*p_user);
  });
}

bool TarvoClientConsole::ExecuteFriend(const std::vector<std::string>& p_words) {
  const std::string usage = "usage: friend find|add|cancel|accept|refuse|remove NAME | friend list [silent]";
  if (!m_social) {
    WriteError("the client scene has no social module");
    return false;
  }
  const std::string sub = p_words.size() > 1 ? p_words[1] : "";
  if (sub == "list") {
    if (p_words.size() > 3 || (p_words.size() == 3 && p_words[2] != "silent")) {
      WriteError(usage);
      return false;
    }
    m_social->GetFriendListData([this](ResponseStatus s, NetworkError e, SocialOperationResult r) {
      Json j = SocialResult("GetFriendList", s, e, r);
      j["friends"] = Names(m_social->Friends());
      j["received"] = Names(m_social->AwaitedFriends());
      j["sent"] = Names(m_social->AwaitingFriends());
      Write(j);
    });
    return true;
  }
  if (p_words.size() != 3) {
    WriteError(usage);
    return false;
  }
  const std::string& name = p_words[2];
  if (sub == "find") {
    m_social->FindUser(name,
                       [](const Social::UserPtr& p_user, ResponseStatus s, NetworkError e, SocialOperationResult r) {
                         Json j = SocialResult("FindUser", s, e, r);
                         if (p_user) j["user"] = UserJson(*p_user);
                         Write(j);
                       });
  } else if (sub == "add") {
    m_social->FindAndSendFriendRequest(
        name, [this](const Social::UserPtr& p_user, ResponseStatus s, NetworkError e, SocialOperationResult r) {
          Json j = SocialResult("MakeFriendRequest", s, e, r);
          if (p_user) j["user"] = UserJson(*p_user);
          j["sent"] = Names(m_social->AwaitingFriends());
          Write(j);
        });
  } else if (sub == "cancel" || sub == "accept" || sub == "refuse" || sub == "remove") {
    const std::string op = sub == "cancel"   ? "CancelFriendRequest"
                           : sub == "accept" ? "AcceptFriendRequest"
                           : sub == "refuse" ? "DenyFriendRequest"
                                             : "RejectFriend";
    WithUser(name, op, [this, op](const ISocialUserData& p_user) {
      SocialUserData user;
      user.SetUsername(p_user.username());
      user.SetUuid(p_user.uuid());
      user.SetStatus(p_user.status());
      auto done = [op, user](ResponseStatus s, NetworkError e, SocialOperationResult r) {
        Json j = SocialResult(op, s, e, r);
        j["user"] = UserJson(user);
        Write(j);
      };
      if (op == "CancelFriendRequest")
        m_social->CancelFriendRequest(user, done);
      else if (op == "AcceptFriendRequest")
        m_social->AcceptFriendRequest(user, done);
      else if (op == "DenyFriendRequest")
        m_social->DenyFriendRequest(user, done);
      else
        m_social->RejectFriend(user, done);
    });
  } else {
    WriteError(usage);
    return false;
  }
  return true;
}

bool TarvoClientConsole::ExecuteDefi(const std::vector<std::string>& p_words) {
  const std::string usage = "usage: defi send NAME | defi cancel NAME | defi accept | defi refuse";
  if (!m_social) {
    WriteError("the client scene has no social module");
    return false;
  }
  const std::string sub = p_words.size() > 1 ? p_words[1] : "";
  auto done = [](const char* p_op) {
    return [p_op](ResponseStatus s, NetworkError e, SocialOperationResult r) { Write(SocialResult(p_op, s, e, r)); };
  };
  if ((sub == "send" || sub == "cancel") && p_words.size() == 3) {
    const bool send = sub == "send";
    WithUser(p_words[2], send ? "MakeGameRequest" : "CancelGameRequest",
             [this, send, done](const ISocialUserData& p_user) {
               if (!send) {
                 m_social->CancelGameRequest(&p_user, done("CancelGameRequest"));
                 return;
               }
               Zelmor::IO::StringMap parameters;
               const auto account = m_auth->AccountInfo();
               const auto* game = dynamic_cast<const TarvoAccountInfoData*>(account.get());
               if (account) parameters["username"] = account->Username();
               parameters["avatar"] = std::to_string(game ? game->avatarID : 0);
               parameters["elo"] = std::to_string(game ? game->eloScore : 0);
               m_social->MakeGameRequest(&p_user, parameters, done("MakeGameRequest"));
             });
    return true;
  }
  if ((sub == "accept" || sub == "refuse") && p_words.size() == 2) {
    if (m_challenger.IsEmpty()) {
      WriteError("no challenge received");
      return false;
    }
    if (sub == "accept")
      m_social->AcceptGameRequest(m_challenger, done("AcceptGameRequest"));
    else
      m_social->DenyGameRequest(m_challenger, done("DenyGameRequest"));
    return true;
  }
  WriteError(usage);
  return false;
}

}  // namespace Tarvo
