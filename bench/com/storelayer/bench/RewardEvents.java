package com.storelayer.bench;

import com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener;

/** Java sender of store listener events, as the SDK's threads send them. */
public final class RewardEvents {
    private RewardEvents() {}

    public static void click(UnifiedVivoRewardVideoAdListener listener, int count) {
        for (int i = 0; i < count; i++) listener.onAdClick();
    }
}
