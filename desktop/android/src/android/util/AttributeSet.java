package android.util;

/** Desktop stand-in: the XML attributes a view is inflated with; the stand-in has none. */
public interface AttributeSet {}
