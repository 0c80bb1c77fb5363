namespace store::desktop {}
