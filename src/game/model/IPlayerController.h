#pragma once

namespace Tarvo {

class IBrain;
class PlayerSO;

// What the match players asset needs of a side's controller component (the match layer's
// PlayerController implements it): the side it plays, its brain and the other side's controller.
class IPlayerController {
 public:
  virtual ~IPlayerController() = default;

  virtual PlayerSO* Player() const = 0;
  virtual void SetPlayer(PlayerSO* p_player) = 0;
  virtual IBrain* Brain() const = 0;
  virtual void SetBrain(IBrain* p_brain) = 0;
  virtual IPlayerController* OpponentCtrl() const = 0;
  virtual void SetOpponentCtrl(IPlayerController* p_opponentCtrl) = 0;
};

}  // namespace Tarvo
