package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener;

/** Rewarded video ads: one bridge object per ad unit, backed by the simulator. */
public class RewardVideoADShowBridge {
    private final SimulatedAd ad = new SimulatedAd(AdKind.REWARD_VIDEO, this);

    public RewardVideoADShowBridge() {}

    public void LoadAD(
            Activity activity,
            String posId,
            int fetchTimeout,
            boolean isMuted,
            UnifiedVivoRewardVideoAdListener listener) {
        ad.record("LoadAD",
                new Class<?>[] {
                    Activity.class,
                    String.class,
                    int.class,
                    boolean.class,
                    UnifiedVivoRewardVideoAdListener.class},
                activity, posId, fetchTimeout, isMuted, listener);
        ad.load(activity, UnifiedVivoRewardVideoAdListener.class, listener);
    }

    public void ShowAD() {
        ad.show();
    }

    public void DestroyAD() {
        ad.destroy();
    }
}
