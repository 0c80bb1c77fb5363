package com.storelayer.bench;

import com.vivo.mobilead.unified.base.VivoAdError;
import com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener;

/**
 * The thread-scaling bench's control of the listener's own shape: a final class holding a
 * native handle, as the generated typed class is, whose methods call an instance native with
 * the handle and the slot. The native counts and returns, so what it measures is the Java side
 * and the JNI transition of a store listener event without the layer's dispatch.
 */
public final class ShapedRewardListener implements UnifiedVivoRewardVideoAdListener {
    private final long handle;

    public ShapedRewardListener(long handle) {
        this.handle = handle;
    }

    @Override
    public void onAdReady() {
        dispatch(this.handle, 0);
    }

    @Override
    public void onAdFailed(VivoAdError vivoAdError) {
        dispatch(this.handle, 1, vivoAdError);
    }

    @Override
    public void onAdClick() {
        dispatch(this.handle, 2);
    }

    @Override
    public void onAdShow() {
        dispatch(this.handle, 3);
    }

    @Override
    public void onAdClose() {
        dispatch(this.handle, 4);
    }

    @Override
    public void onRewardVerify() {
        dispatch(this.handle, 5);
    }

    private native void dispatch(long handle, int slot);

    private native void dispatch(long handle, int slot, Object a0);
}
