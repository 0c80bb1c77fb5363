package com.vivo.mobilead.manager;

import com.vivo.mobilead.unified.base.VivoAdError;

/** Outcome of the ad SDK start-up; the method name is spelled as the SDK spells it. */
public interface VInitCallback {
    void suceess();

    void failed(VivoAdError error);
}
