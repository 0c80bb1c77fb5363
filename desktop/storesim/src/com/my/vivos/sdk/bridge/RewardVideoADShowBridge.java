package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.AdListenerAdapter;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.base.VivoAdError;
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
        ad.load(activity, listener == null ? null : new Adapter(listener));
    }

    public void ShowAD() {
        ad.record("ShowAD", new Class<?>[0]);
        ad.show();
    }

    public void DestroyAD() {
        ad.record("DestroyAD", new Class<?>[0]);
        ad.destroy();
    }

    private static final class Adapter implements AdListenerAdapter {
        private final UnifiedVivoRewardVideoAdListener listener;

        Adapter(UnifiedVivoRewardVideoAdListener listener) {
            this.listener = listener;
        }

        @Override
        public Class<?> listenerType() {
            return UnifiedVivoRewardVideoAdListener.class;
        }

        @Override
        public void deliver(String event, Object view, VivoAdError error) {
            switch (event) {
                case "ready":
                    listener.onAdReady();
                    break;
                case "failed":
                    listener.onAdFailed(error);
                    break;
                case "show":
                    listener.onAdShow();
                    break;
                case "click":
                    listener.onAdClick();
                    break;
                case "close":
                    listener.onAdClose();
                    break;
                case "reward":
                    listener.onRewardVerify();
                    break;
                default:
                    throw new IllegalArgumentException(
                            "UnifiedVivoRewardVideoAdListener has no event " + event);
            }
        }
    }
}
